#include "app/CommandLine.h"
#include "ui/common/Messages.h"
