#include "app/headless/Runner.h"
