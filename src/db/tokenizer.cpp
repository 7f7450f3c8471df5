// Date expressions, first step: the tokenizer of the module parser. It
// splits an expression into numbers, letters and signs, one token a call,
// and keeps its scan state in the module's globals.
#include <array>
#include <cstddef>
#include <cstdint>

#include "db/parser.h"
#include "parser_internal.h"
#include "runstate/error.h"

namespace dudav {

const char* tb = nullptr;
const char* tb_start = nullptr;
char token[token_size] = "";
std::int16_t token_value = 0;

void gettok(const char* buffer, tok_type* type) {
    if (buffer != nullptr) {
        tb = buffer;
        tb_start = buffer;
    }
    DUDAV_CHECK(tb != NULL, "parser");
    *type = next_token();
}

}  // namespace dudav
