#pragma once
// The rules of the person dataset `Kisi` (order on open, address default and identity-number check
// before post, drop-downs re-read and a new person becoming the pending owner after post, deletion
// refused while the person is named anywhere) and the surname clash check after an owner is posted.

#include <QObject>

namespace orv {
struct AppContext;
class Messenger;
} // namespace orv

namespace orv::db {
class Dataset;
class TFrmDm;
} // namespace orv::db

namespace orv::db::rules {

class PersonRules : public QObject {
    Q_OBJECT
public:
    PersonRules(TFrmDm& dm, Messenger& messenger);

private:
    void afterPost(Dataset& d);
    bool beforeDelete(Dataset& d);

    TFrmDm& m_dm;
    Messenger& m_messenger;
    bool m_inserting = false; // the post under way stores a new person
};

// Attaches the person rules and the code-table rules to the data module (once).
void attachPersonRules(TFrmDm& dm, AppContext& context);

} // namespace orv::db::rules
