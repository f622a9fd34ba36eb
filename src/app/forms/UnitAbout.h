#pragma once
// "Hakkında" (action About): the program's name and version, closed with "Kapat".

#include <QDialog>

namespace orv::app {

class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);
};

} // namespace orv::app
