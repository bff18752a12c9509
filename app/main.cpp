#include "app/main_app.h"

#include <QApplication>

namespace {

quorvel::app::CMainApp theApp;

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    theApp.InitInstance();
    return 0;
}
