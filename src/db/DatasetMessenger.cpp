/*
 * Stores a Messenger pointer on a dataset as the integer value of the dynamic property
 * orvMessenger, and reads it back from that property. A dataset without the property yields a null
 * pointer. The pointer is not owned, so the messenger must outlive the datasets that carry it.
 */
#include "db/DatasetMessenger.h"

#include "db/Dataset.h"
#include "db/DataModule.h"

#include <QVariant>

namespace orv::db {
namespace {

constexpr const char* kProperty = "orvMessenger";

} // namespace

void setDatasetMessenger(Dataset& dataset, Messenger* messenger)
{
    dataset.setProperty(kProperty, QVariant::fromValue(reinterpret_cast<quintptr>(messenger)));
}

Messenger* datasetMessenger(const Dataset* dataset)
{
    if (!dataset)
        return nullptr;
    return reinterpret_cast<Messenger*>(dataset->property(kProperty).value<quintptr>());
}

void setDatasetMessengers(TFrmDm& dm, Messenger* messenger)
{
    for (Dataset* d : dm.datasets())
        setDatasetMessenger(*d, messenger);
}

} // namespace orv::db
