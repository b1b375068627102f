// qbhost: the substitute host's command.
#include "host/host_command.h"

int main(int argc, char** argv) { return RunQbhost(argc, argv); }
