/*
 * Builds the configuration on the first call; later calls share that object.
 */
#include "core/bundle/AppConfig.h"

#include "core/bundle/Configuration.h"

std::shared_ptr<IConfiguration> AppConfig()
{
    static const std::shared_ptr<IConfiguration> config = TConfiguration::Create();
    return config;
}
