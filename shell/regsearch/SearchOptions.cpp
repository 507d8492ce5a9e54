/*
 * Turns display options into register kinds, and option text into a configuration.
 */
#include "shell/regsearch/SearchOptions.h"

#include "core/bundle/Configuration.h"

QStringList KindsOfOptions(const IBundle& options, const TKindOptions& kinds)
{
    QStringList chosen;
    for (const auto& [key, kind] : kinds)
        if (options.GetBoolean(key, false))
            chosen << kind;
    // An empty list also results when no option is on, so both extremes leave the kinds
    // unrestricted.
    if (chosen.size() == static_cast<int>(kinds.size()))
        return {};
    return chosen;
}

IConfigurationPtr OptionsFromText(const QString& optionsText, bool fromDefaults, const IConfigurationPtr& defaults)
{
    IConfigurationPtr options = TConfiguration::Create();
    if (fromDefaults && defaults)
        options->Assign(*defaults);
    // Applied after the defaults, so the text's items win.
    options->SetDelimitedText(optionsText);
    return options;
}
