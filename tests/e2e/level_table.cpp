#include "level_table.h"

namespace level_table {
namespace {
std::vector<Row>& Table() {
    static std::vector<Row> rows;
    return rows;
}
}  // namespace

bool Add(const std::vector<Row>& rows) {
    Table().insert(Table().end(), rows.begin(), rows.end());
    return true;
}

const std::vector<Row>& Rows() { return Table(); }

}  // namespace level_table
