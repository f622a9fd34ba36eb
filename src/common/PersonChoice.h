#pragma once
// The text of a person in a suggestion list: the name, then the father's name and the identity
// number, so that namesakes can be told apart before one is picked.

#include <QString>

namespace orv {

// "Kemal ASLAN  ·  Baba: Ahmet  ·  TC: 12345678901"; the parts that are empty are left out.
QString personChoiceText(const QString& name, const QString& father, const QString& tcNumber);

} // namespace orv
