/*
 * Passes the arguments to picker_main and returns its exit status.
 */
#include "picker/app/startup.h"

int main(int argc, char** argv) { return wexen::picker::picker_main(argc, argv); }
