#pragma once
// "Tutanak Değiştir" (`TFrmTutanakFree`, action ParselYenile): the boxes of the current parcel's minutes groups to
// remove; "Tamam" clears the ticked ones through minutes/MinutesClearing.h and stays open.

#include "common/AppContext.h"
#include "minutes/MinutesClearing.h"

#include <QDialog>
#include <vector>

class QCheckBox;

namespace orv::minutes {

class TFrmTutanakFree : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTutanakFree(AppContext& ctx, QWidget* parent = nullptr);
    // A box by its caption ("Malik Bilgileri"); null when there is none.
    QCheckBox* box(const QString& caption) const;
    ClearOptions options() const;
    ClearOutcome lastOutcome() const { return m_last; }

public slots:
    void onTamam();

private:
    AppContext& m_ctx;
    std::vector<std::pair<QCheckBox*, bool ClearOptions::*>> m_boxes;
    ClearOutcome m_last = ClearOutcome::NoParcel;
};

} // namespace orv::minutes
