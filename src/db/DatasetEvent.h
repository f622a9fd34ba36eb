#pragma once
// The handlers of one dataset event. Several handlers may attach (a screen and a record rule);
// they run in the order attached. For answering events the first handler that does not answer
// "go on" decides.

#include <QMetaType>
#include <functional>
#include <vector>

namespace orv::db {

class Dataset;

// What a before-post handler answers: post the row; refuse it and stay in edit (the handler has
// shown its message); drop the edit silently; or cancel the row (the user said no).
enum class PostAnswer { Proceed, Refuse, Discard, Cancel };

template <typename R>
class DatasetEvent {
public:
    using Handler = std::function<R(Dataset&)>;
    int add(Handler handler)
    {
        m_handlers.push_back({++m_nextId, std::move(handler)});
        return m_nextId;
    }
    void remove(int id)
    {
        std::erase_if(m_handlers, [id](const auto& h) { return h.id == id; });
    }
    void clear() { m_handlers.clear(); }
    bool empty() const { return m_handlers.empty(); }

    // Runs every handler; for bool events stops at the first false, for PostAnswer at the first
    // answer other than Proceed.
    R operator()(Dataset& ds) const
    {
        const auto copy = m_handlers; // a handler may attach or detach others
        if constexpr (std::is_same_v<R, void>) {
            for (const auto& h : copy)
                h.fn(ds);
        } else if constexpr (std::is_same_v<R, bool>) {
            for (const auto& h : copy)
                if (!h.fn(ds))
                    return false;
            return true;
        } else {
            for (const auto& h : copy) {
                const R answer = h.fn(ds);
                if (answer != R::Proceed)
                    return answer;
            }
            return R::Proceed;
        }
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> m_handlers;
    int m_nextId = 0;
};

} // namespace orv::db
