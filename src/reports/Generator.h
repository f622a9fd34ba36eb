#pragma once
// Generation: walks a report's pipelines and bands and produces pages of the page model, one at a
// time, handing each to a consumer as soon as it is complete (the preview shows the first page while
// the rest generates; a PDF writer may draw and drop each page).
//
// The total page count is written as pageCountToken() and resolved by the renderers; a consumer
// that cannot wait for the end (a streaming PDF writer) runs two passes: generatePageCount() first,
// then generate() with the count known.

#include "reports/PageModel.h"

#include <QString>

namespace orv::reports {

class Report;

class PageConsumer {
public:
    virtual ~PageConsumer() = default;
    // pageNumber is 1-based.
    virtual void addPage(Page&& page, int pageNumber) = 0;
    // Polled after every page; true stops the generation.
    virtual bool cancelRequested() { return false; }
};

// Keeps every page in a Document.
class DocumentCollector : public PageConsumer {
public:
    explicit DocumentCollector(Document& document) : m_doc(document) {}
    void addPage(Page&& page, int) override { m_doc.pages.push_back(std::move(page)); }

private:
    Document& m_doc;
};

struct GenerateResult {
    bool complete = false; // false when cancelled or failed
    bool cancelled = false;
    int pages = 0;
    QString error; // Turkish message of a data error
};

GenerateResult generate(Report& report, PageConsumer& consumer);

// Runs the whole generation and keeps only the number of pages.
int generatePageCount(Report& report);

// Empties the document and gives it the report's name and print settings.
void prepareDocument(const Report& report, Document& document);
// Generates into the document (prepared first); document.complete tells whether it ran to the end.
GenerateResult generateDocument(Report& report, Document& document);

} // namespace orv::reports
