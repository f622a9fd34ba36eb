#pragma once
// Switches a process-wide flag off (or to a given value) for the life of a scope and puts the
// saved value back however the scope is left, errors and early returns included. Bulk runs use it
// for the "Belgesiz 100 Dönümü Geçince Uyar" switch, whose warnings make no sense in a batch.

namespace orv {

class FlagGuard {
public:
    explicit FlagGuard(bool& flag, bool valueDuringScope = false) : m_flag(flag), m_saved(flag)
    {
        m_flag = valueDuringScope;
    }
    ~FlagGuard() { m_flag = m_saved; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

} // namespace orv
