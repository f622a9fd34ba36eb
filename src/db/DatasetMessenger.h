#pragma once
// The messenger a dataset's widgets speak through: what a grid or an edit refuses, the database
// errors of their writes, the navigator's "Kayıt silinsin mi?". The data module's datasets carry
// the program's messenger (set when the record rules are attached), so the command line and the
// tests answer and record these texts as they do the rules' own.

namespace orv {
class Messenger;
}

namespace orv::db {

class Dataset;
class TFrmDm;

void setDatasetMessenger(Dataset& dataset, Messenger* messenger);
// Null when none was set.
Messenger* datasetMessenger(const Dataset* dataset);
// Sets it on every dataset of the data module.
void setDatasetMessengers(TFrmDm& dm, Messenger* messenger);

} // namespace orv::db
