#pragma once
// The Messenger port as modal message boxes above the main window, with Turkish buttons:
// "Tamam" for messages, "Evet"/"Hayır" for questions, "Evet"/"Hayır"/"İptal" for choices.

#include "common/Choice.h"
#include "common/Messenger.h"

#include <QMessageBox>
#include <QPointer>

class QWidget;

namespace orv::gui {

class GuiMessenger : public Messenger, public ChoiceAsker {
public:
    explicit GuiMessenger(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void info(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool ask(const QString& question) override;
    Choice choose(const QString& question) override;

    // The boxes as they are shown, for callers that need one without showing it (and for tests).
    QMessageBox* createMessageBox(QMessageBox::Icon icon, const QString& text) const;
    QMessageBox* createQuestionBox(const QString& question) const;
    // "Evet", "Hayır" and "İptal" ("İptal" on Escape).
    QMessageBox* createChoiceBox(const QString& question) const;

private:
    QPointer<QWidget> m_parent;
};

} // namespace orv::gui
