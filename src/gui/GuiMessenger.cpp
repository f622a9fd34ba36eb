/*
 * Shows modal message and question boxes with Turkish titles and buttons; each box is built by a
 * create function, then run and deleted by its caller. Messages get one accept button that both
 * Enter and Escape press. Questions get Yes and No buttons, with Enter on Yes and Escape on No,
 * and choices add a Cancel button that takes over Escape. ask() and choose() read the answer from
 * the role of the clicked button before the box is deleted.
 */
#include "gui/GuiMessenger.h"

#include <QPushButton>

namespace orv::gui {
namespace {

// Information and every other icon, NoIcon included, fall to the default title.
QString titleFor(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return QStringLiteral("Uyarı");
    case QMessageBox::Critical:
        return QStringLiteral("Hata");
    case QMessageBox::Question:
        return QStringLiteral("Onay");
    default:
        return QStringLiteral("Bilgi");
    }
}

// exec() blocks until the box closes. The box is deleted here because, parented to the messenger's
// window, it would otherwise live as long as that window.
void show(QMessageBox* box)
{
    box->exec();
    delete box;
}

} // namespace

QMessageBox* GuiMessenger::createMessageBox(QMessageBox::Icon icon, const QString& text) const
{
    // NoButton keeps the standard buttons out, so only the buttons added with Turkish text appear.
    // m_parent is a QPointer, so a destroyed window gives a parentless box.
    auto* box = new QMessageBox(icon, titleFor(icon), text, QMessageBox::NoButton, m_parent);
    QPushButton* ok = box->addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

QMessageBox* GuiMessenger::createQuestionBox(const QString& question) const
{
    auto* box = new QMessageBox(QMessageBox::Question, titleFor(QMessageBox::Question), question, QMessageBox::NoButton,
                                m_parent);
    QPushButton* yes = box->addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    return box;
}

void GuiMessenger::info(const QString& text)
{
    show(createMessageBox(QMessageBox::Information, text));
}

void GuiMessenger::warning(const QString& text)
{
    show(createMessageBox(QMessageBox::Warning, text));
}

void GuiMessenger::error(const QString& text)
{
    show(createMessageBox(QMessageBox::Critical, text));
}

QMessageBox* GuiMessenger::createChoiceBox(const QString& question) const
{
    QMessageBox* box = createQuestionBox(question);
    QPushButton* cancel = box->addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
    box->setEscapeButton(cancel);
    return box;
}

Choice GuiMessenger::choose(const QString& question)
{
    QMessageBox* box = createChoiceBox(question);
    box->exec();
    const QMessageBox::ButtonRole role = box->buttonRole(box->clickedButton());
    delete box;
    // A box closed without a recorded click has no role matching Yes or No, so it counts as
    // Cancel.
    return role == QMessageBox::YesRole ? Choice::Yes : role == QMessageBox::NoRole ? Choice::No : Choice::Cancel;
}

bool GuiMessenger::ask(const QString& question)
{
    QMessageBox* box = createQuestionBox(question);
    box->exec();
    // Any answer but the Yes button, Escape on No included, returns false.
    const bool yes = box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
    delete box;
    return yes;
}

} // namespace orv::gui
