#include "ui/MainWindow.h"
#include "app/CommandLine.h"
