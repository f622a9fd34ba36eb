#pragma once
// "Tutanak Raporu": the minutes text of the current parcel (started from the template of its
// kind, edited, saved in pages or cleared) and the preview of its printed minutes.

#include "common/AppContext.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace orv::gui {
class ReportPreview;
}

namespace orv::minutes {

class TFrmTutanakRep : public QWidget {
    Q_OBJECT
public:
    TFrmTutanakRep(AppContext& ctx, const QVariant& parcelId, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    gui::ReportPreview* preview() const { return m_preview; }
    QTabWidget* tabs() const { return m_tabs; }

    // The buttons' work, callable by tests.
    bool saveText();  // "Edinme Sebebi Kaydet (F9)"
    bool clearText(); // "Edinme Sebebi Temizle"
    bool showLayout(const QString& layoutName);

    static QString noParcelMessage()
    {
        return QStringLiteral("Parsel Kaydı Olmadan Tutanak Görüntüsüne Geçemezsiniz!!!");
    }

private:
    void openParcel();
    void pickTemplate();

    AppContext& m_ctx;
    QVariant m_parcelId;
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_parcelLabel = nullptr;
    QCheckBox* m_commission = nullptr;
    QCheckBox* m_officials = nullptr;
    QCheckBox* m_tcKimlik = nullptr;
    QCheckBox* m_senet = nullptr;
    QComboBox* m_fontSize = nullptr;
    gui::ReportPreview* m_preview = nullptr;
};

} // namespace orv::minutes
