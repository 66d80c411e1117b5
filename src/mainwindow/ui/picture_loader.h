#pragma once

// The picture loader lives with the other window services; this name stays
// for the main window's code.

#include "model/ui/picture_loader.h"
