#pragma once
// Sets one of the process-wide switches (AppState) for the length of a run and puts the old value
// back however the run ends: normally, by an early return or by an exception.

namespace orv {

class SwitchScope {
public:
    SwitchScope(bool& flag, bool valueDuringRun) : m_flag(flag), m_saved(flag) { m_flag = valueDuringRun; }
    ~SwitchScope() { m_flag = m_saved; }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

} // namespace orv
