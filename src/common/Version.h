#pragma once
// The program's version ("0.1.0"), as "version" and "Hakkında" show it.

#include <QString>

namespace orv {

QString programVersion();

} // namespace orv
