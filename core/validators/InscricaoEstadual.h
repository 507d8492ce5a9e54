#pragma once

#include <QString>

// The state-registration (inscrição estadual) check of every state: the digits of the registration
// and the state's abbreviation in, 0 out for a valid registration, 1 for an invalid one or an
// unknown state. The check digits follow each state's published rules.
int ConsisteInscricaoEstadual(const QString& digits, const QString& uf);
