#pragma once
// Makes every date editor of the program show dd/MM/yyyy. Qt takes an editor's default format from
// the locale, and the Turkish locale writes dates as d.MM.yyyy; rather than trusting each screen to
// set the format, one application-wide filter sets it when an editor is first polished. An editor
// whose screen chose a format of its own keeps it.

class QApplication;

namespace orv::app {

void installProgramDateFormat(QApplication& app);

} // namespace orv::app
