#include <ui/MainWindow.h>
