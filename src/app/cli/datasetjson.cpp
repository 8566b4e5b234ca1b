#include "cli/datasetjson.h"

#include <QJsonArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "data/limits.h"

namespace dalcor::cli {

namespace {

QString json_text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QJsonObject dataset_json(const DataSet& data) {
    const int gtot = std::clamp(data.gtot, 0, kMaxGroups);
    QJsonArray sizes;
    QJsonArray times;
    QJsonArray conc;
    for (int g = 1; g <= gtot; ++g) {
        sizes.append(data.group_size[g]);
        times.append(json_number(data.group_time[g]));
        QJsonArray animals;
        const int size = std::clamp(data.group_size[g], 0, kMaxAnimals);
        for (int a = 1; a <= size; ++a) {
            animals.append(json_number(data.conc[a][g]));
        }
        conc.append(animals);
    }
    QJsonObject object;
    object["exp_no"] = json_text(data.exp_no);
    object["exp_date"] = json_text(data.exp_date);
    object["species"] = json_text(data.species);
    object["tissue"] = json_text(data.tissue);
    object["ntot"] = data.ntot;
    object["gtot"] = data.gtot;
    object["group_size"] = sizes;
    object["group_time"] = times;
    object["conc"] = conc;
    return object;
}

QJsonValue json_number(double value) {
    if (!std::isfinite(value)) {
        return QJsonValue(QJsonValue::Null);
    }
    return QJsonValue(value);
}

QJsonValue json_number(const std::optional<double>& value) {
    return value ? json_number(*value) : QJsonValue(QJsonValue::Null);
}

QString shortest_text(double value) {
    if (!std::isfinite(value)) {
        return QStringLiteral("undefined");
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

}  // namespace dalcor::cli
