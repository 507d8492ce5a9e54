#pragma once

#include <QString>

// Process-wide settings of the network layer.
namespace NetSettings {

// File of trusted certificate authorities (PEM). Empty: the system's store.
QString CaBundleFile();
void SetCaBundleFile(const QString& path);

}  // namespace NetSettings
