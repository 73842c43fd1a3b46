// Test stand-in for the favorites instance of wexen-settings.
//   favorites_window_stub ARGS...      records "arg:" lines, "started PID",
//                                      "listening", then "raised" per request
//   favorites_window_stub --starter P  starts the favorites window for P with
//                                      itself as the program, then exits
// The record file is $WEXEN_STUB_RECORD.

#include "settings/ui/form/favorites_launcher.h"
#include "settings/ui/form/raise_channel.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Record(const std::string& line) {
    const char* path = std::getenv("WEXEN_STUB_RECORD");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace wexen::settings;
    if (argc == 3 && std::string(argv[1]) == "--starter") {
        // The launcher watches its child on the event loop, as in the program.
        int qtArgc = 1;
        QCoreApplication app(qtArgc, argv);
        FavoritesLauncher launcher;
        launcher.Open(std::string(argv[2]));
        Record("starter " + std::to_string(launcher.Process()->Id()));
        return 0;
    }

    for (int i = 1; i < argc; ++i)
        Record(std::string("arg:") + argv[i]);
    Record("started " + std::to_string(::getpid()));

    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QWidget window;
    window.show();
    RaiseListener listener([&window] {
        RaiseWindow(&window);
        Record("raised");
    });
    Record("listening");
    // Never outlive a test run that forgot it.
    QTimer::singleShot(120'000, &app, &QCoreApplication::quit);
    return app.exec();
}
