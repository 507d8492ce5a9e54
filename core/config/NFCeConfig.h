#pragma once

class TConfig;

// The company's NFC-e settings kept in the parameter row.
class TNFCeConfig {
public:
    explicit TNFCeConfig(TConfig& config) : config_(config) {}
    // The environment of NFC-e numbers (nfce_ambiente): 1 production, 2 homologation.
    int GetAmbiente() const;

private:
    TConfig& config_;
};
