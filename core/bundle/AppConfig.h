#pragma once

#include "core/bundle/IBundle.h"

// The application settings of the whole process, filled from TABPARAM.app_config when the
// parameters are loaded; empty until then, so getters answer their defaults.
std::shared_ptr<IConfiguration> AppConfig();
