#pragma once
// The one way the core speaks to the user. Rules never open a dialog: they call a Messenger,
// which the GUI answers with message boxes, the command line with printed lines and flags, and
// tests with a script.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace orv {

class Messenger {
public:
    virtual ~Messenger() = default;
    virtual void info(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A Yes/No question ("Evet"/"Hayır"); true means "Evet".
    virtual bool ask(const QString& question) = 0;
};

// Records every text and answers questions from a script (then from a default answer).
// Used by tests, and by the command line for its scripted answers.
class RecordingMessenger : public Messenger {
public:
    enum class Kind { Info, Warning, Error, Question };
    struct Entry {
        Kind kind;
        QString text;
        bool answer = false;
    };

    explicit RecordingMessenger(bool defaultAnswer = false) : m_defaultAnswer(defaultAnswer) {}

    void info(const QString& text) override { m_entries.push_back({Kind::Info, text}); }
    void warning(const QString& text) override { m_entries.push_back({Kind::Warning, text}); }
    void error(const QString& text) override { m_entries.push_back({Kind::Error, text}); }
    bool ask(const QString& question) override
    {
        bool answer = m_defaultAnswer;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        m_entries.push_back({Kind::Question, question, answer});
        return answer;
    }

    void queueAnswers(std::initializer_list<bool> answers) { m_answers.insert(m_answers.end(), answers); }
    void setDefaultAnswer(bool answer) { m_defaultAnswer = answer; }
    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    // Every recorded text, in order (questions included).
    QStringList texts() const
    {
        QStringList out;
        for (const auto& e : m_entries)
            out << e.text;
        return out;
    }
    QStringList texts(Kind kind) const
    {
        QStringList out;
        for (const auto& e : m_entries)
            if (e.kind == kind)
                out << e.text;
        return out;
    }

private:
    bool m_defaultAnswer = false;
    std::deque<bool> m_answers;
    std::vector<Entry> m_entries;
};

} // namespace orv
