// wexen-settings: the settings editor of the wexen terminal.
#include "settings/ui/app/program.h"

int main(int argc, char** argv) { return wexen::settings::RunProgram(argc, argv); }
