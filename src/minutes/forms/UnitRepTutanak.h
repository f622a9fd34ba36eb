#pragma once
// "Tutanak Raporu" (`TFrmTutanakRep`, actions TutanakGor and RpTutanak): the minutes text of the current parcel (started from the template of its
// kind, edited, saved in pages or cleared), the commission text, the parcel and its officials,
// and the preview and print of its printed minutes. The window follows the data module's
// "Parsel" dataset: moving it (the window's own buttons, "Bul", or any other screen) repeats the
// opening steps for the new parcel.

#include "common/AppContext.h"

#include <QVariant>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextDocument;
class QTextEdit;

namespace orv::gui {
class ReportPreview;
}
namespace orv::reports {
class ReportRegistry;
}

namespace orv::minutes {

class TFrmTutanakRep : public QWidget {
    Q_OBJECT
public:
    // `layouts` (the program's printed outputs) must outlive the window.
    TFrmTutanakRep(AppContext& ctx, const reports::ReportRegistry& layouts, const QVariant& parcelId,
                   QWidget* parent = nullptr);
    ~TFrmTutanakRep() override;

    QPlainTextEdit* editor() const { return m_editor; }
    QTextEdit* commissionEditor() const { return m_commissionEditor; }
    gui::ReportPreview* preview() const { return m_preview; }
    QTabWidget* tabs() const { return m_tabs; }
    QVariant parcelId() const { return m_parcelId; }
    QCheckBox* commissionBox() const { return m_commission; }
    QCheckBox* officialsBox() const { return m_officials; }
    QCheckBox* identityBox() const { return m_tcKimlik; }
    QCheckBox* senetBox() const { return m_senet; }
    QComboBox* fontSizeBox() const { return m_fontSize; }

    // The buttons' work, callable by tests.
    bool saveText();  // "Edinme Sebebi Kaydet (F9)"
    bool clearText(); // "Edinme Sebebi Temizle"
    bool showLayout(const QString& layoutName);
    bool showDuplex(); // "Dublex Baskı"
    void moveParcel(int step); // 0 first, 1 prior, 2 next, 3 last
    void findParcel(int ada, int parsel); // "Bul"
    // Prints the duplex minutes of the current parcel (bulk printing and the main window call it;
    // the report name is not used).
    bool PrintAllRep(const QString& reportName = QString());

    static QString noParcelMessage()
    {
        return QStringLiteral("Parsel Kaydı Olmadan Tutanak Görüntüsüne Geçemezsiniz!!!");
    }

private:
    QWidget* buildTextTab();
    QWidget* buildParcelPanel();
    QWidget* buildControlPanel();
    QWidget* buildViewTab();
    void openParcel();
    void applySettings();
    void pickTemplate();
    void setCommissionMode(bool on);
    void currentParcelChanged();

    AppContext& m_ctx;
    const reports::ReportRegistry& m_layouts;
    QVariant m_parcelId;
    std::unique_ptr<QTextDocument> m_document; // the minutes text as rich text
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QTextEdit* m_commissionEditor = nullptr;
    QLabel* m_parcelLabel = nullptr;
    QCheckBox* m_commission = nullptr;
    QCheckBox* m_officials = nullptr;
    QCheckBox* m_tcKimlik = nullptr;
    QCheckBox* m_senet = nullptr;
    QSpinBox* m_findAda = nullptr;
    QSpinBox* m_findParsel = nullptr;
    QComboBox* m_fontSize = nullptr;
    QPushButton* m_priorPage = nullptr;
    QPushButton* m_nextPage = nullptr;
    gui::ReportPreview* m_preview = nullptr;
    bool m_opening = false;
};

} // namespace orv::minutes
