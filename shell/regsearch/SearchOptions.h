#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/bundle/IBundle.h"

// One display option of a search and the register kind it lets through ("ExibirClientes", "N").
using TKindOptions = std::vector<std::pair<QString, QString>>;

// The kinds the options ask for, or none when every kind is on (no condition is needed then).
QStringList KindsOfOptions(const IBundle& options, const TKindOptions& kinds);

// Options for ExecuteWithOptions: a copy of `defaults` (or empty options) with the "key=value;"
// items of `optionsText` applied.
IConfigurationPtr OptionsFromText(const QString& optionsText, bool fromDefaults, const IConfigurationPtr& defaults);
