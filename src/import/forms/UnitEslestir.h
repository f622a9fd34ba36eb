#pragma once
// "Eşleştirme Özellikleri" (TFrmEslestir): asked when a parcel list's table head names a title-deed
// area, which of the two area columns to read.

#include <QDialog>

class QRadioButton;

namespace orv::importer::forms {

class TFrmEslestir : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEslestir(QWidget* parent = nullptr);
    // Whether "Tapu Alanı" is chosen (neither is at first; no choice reads the graphic area).
    bool titleAreaChosen() const;
    QRadioButton* tapuAln() const { return m_tapu; }
    QRadioButton* grafikAln() const { return m_grafik; }

    // Shows the dialog modally and returns the choice, however it was closed.
    static bool ask(QWidget* parent);

private:
    QRadioButton* m_tapu = nullptr;
    QRadioButton* m_grafik = nullptr;
};

} // namespace orv::importer::forms
