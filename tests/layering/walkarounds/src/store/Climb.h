#pragma once
#include "../layout/StyleSheet.h"
