/*
 * An application-wide event filter rewrites the display format of each date or date-time editor
 * when it is polished, putting programDateFormat() in place of the locale's short date pattern.
 */
#include "app/forms/DateEditFormat.h"

#include "app/Startup.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLocale>

namespace orv::app {
namespace {

class DateEditPolisher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* edit = qobject_cast<QDateTimeEdit*>(watched)) {
                const QLocale l = edit->locale();
                const QString dateOnly = l.dateFormat(QLocale::ShortFormat);
                const QString dateTime = l.dateTimeFormat(QLocale::ShortFormat);
                QString f = edit->displayFormat();
                // Only a format equal to the locale default is touched; replace() swaps the date
                // pattern inside it, so the time part of a date-time format stays.
                if (f == dateOnly || f == dateTime) {
                    f.replace(dateOnly, programDateFormat());
                    edit->setDisplayFormat(f);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installProgramDateFormat(QApplication& app)
{
    app.installEventFilter(new DateEditPolisher(&app));
}

} // namespace orv::app
