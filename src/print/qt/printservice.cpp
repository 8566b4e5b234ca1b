#include "print/qt/printservice.h"

#include <cups/cups.h>
#include <QFile>
#include <chrono>

namespace dalcor {

namespace {

// The queue's state message and reasons, as the print service gives them.
QString queue_state(const QString& printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", printer.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state-message", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString state;
    if (response) {
        if (ipp_attribute_t* message =
                ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
            state = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
        }
        if (ipp_attribute_t* reasons =
                ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            QStringList list;
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                const QString reason = QString::fromUtf8(ippGetString(reasons, i, nullptr));
                if (reason != QLatin1String("none")) {
                    list << reason;
                }
            }
            if (!list.isEmpty()) {
                state += (state.isEmpty() ? "" : " ") + QStringLiteral("(%1)").arg(list.join(", "));
            }
        }
        ippDelete(response);
    }
    return state;
}

}  // namespace

WaitEnd wait_by_sleeping(const std::function<bool()>& answered, const QString&, int give_up_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(give_up_ms);
    while (!answered()) {
        if (std::chrono::steady_clock::now() >= end) {
            return WaitEnd::GaveUp;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WaitEnd::Answered;
}

// Asked of libcups itself rather than Qt's print plugin: the lookup runs on a thread that may
// still wait for a hung service when the program ends, and the plugin's code is unloaded with
// the application object then, while libcups stays loaded until the process is gone.
QStringList system_printer_names() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance) {
            continue;  // an instance is a set of options of a queue listed on its own
        }
        const QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].is_default) {
            names.prepend(name);
        } else {
            names.append(name);
        }
    }
    cupsFreeDests(count, dests);
    return names;
}

Expected<int, QString> submit_queue_job(const QueueJob& job) {
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : job.options) {
        count = cupsAddOption(name.constData(), value.constData(), count, &options);
    }
    const QByteArray printer = job.printer.toUtf8();
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(),
                                  QFile::encodeName(job.file).constData(),
                                  job.title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    QFile::remove(job.file);
    if (id > 0) {
        return id;
    }
    QString reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (reason.endsWith('.')) {
        reason.chop(1);
    }
    if (reason.isEmpty()) {
        reason = QString::fromUtf8(ippErrorString(cupsLastError()));
    }
    const QString state = queue_state(job.printer);
    if (!state.isEmpty() && !reason.contains(state)) {
        reason += QStringLiteral(": ") + state;
    }
    return unexpected_value(reason);
}

}  // namespace dalcor
