#pragma once
// A pipeline over a data-module dataset: the report walks the dataset's rows (in its sort and
// filter) and puts it back on the row it stood on, or, in current-row-only mode, prints just that
// row. A detail dataset follows its master through the dataset's own link; the pipeline's master
// links, when given, set query parameters of the dataset and refresh it.

#include "reports/Pipeline.h"

namespace orv::db {
class Dataset;
}

namespace orv::reports {

class DatasetPipeline : public Pipeline {
public:
    DatasetPipeline(QString name, db::Dataset& dataset);

    bool first() override;
    bool next() override;
    bool hasRow() const override;
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override;
    int count() const override;
    void refresh() override;
    void walkEnded() override;

private:
    db::Dataset& m_ds;
    bool m_walking = false;
    bool m_onRow = false;
    int m_savedRow = -1;
};

} // namespace orv::reports
