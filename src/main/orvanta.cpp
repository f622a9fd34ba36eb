// orvanta: the desktop program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tesis Kadastrosu"));
    w.showMaximized();
    return app.exec();
}
