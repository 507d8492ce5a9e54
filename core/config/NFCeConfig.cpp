/*
 * Reads the NFC-e environment number from the configuration at each call.
 */
#include "core/config/NFCeConfig.h"

#include "core/config/Config.h"

int TNFCeConfig::GetAmbiente() const
{
    return config_.ReadInteger(QStringLiteral("nfce_ambiente"));
}
