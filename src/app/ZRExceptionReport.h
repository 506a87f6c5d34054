#pragma once

// The report moved to common so that the windows below the app reach it too.
#include "common/ZRExceptionReport.h"
