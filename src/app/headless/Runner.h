#pragma once

namespace app {}  // the headless runner comes here
