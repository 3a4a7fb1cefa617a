/*
 * Checks how ErrorReporter::DescribeException turns a captured exception into one line of text,
 * and that CreateError throws a CustomRuntimeException carrying its kind, message, number and the
 * calls that raised it. The text is a row number and a name, then " (number)" when the error
 * number is non-zero and " {message}" when the message is non-empty.
 */
#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "DiagnosticsFixture.h"

namespace diag_test {
namespace {

// A pattern error of our own, derived from one of the platform's kinds.
class PatternError : public platform::RegExException {
public:
    using platform::RegExException::RegExException;
};

// Captures whatever the callable throws, or gives nullptr when nothing is thrown, which
// DescribeException shows as "0 Unknown Exception", so a CreateError that returned would fail its
// case.
std::exception_ptr Raised(const std::function<void()>& raise) {
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Builds a platform kind from a message and number that default to empty and zero, so its
// description has neither braces nor a number.
template <typename Kind>
std::exception_ptr Kind_(const std::string& message = "", int number = 0) {
    return std::make_exception_ptr(Kind(message, number));
}

// A derived kind such as PatternError takes its base's row. Errors from CreateError take row 22
// under their own kind name, even one that repeats a built-in kind. Standard exceptions map to
// their matching rows with their what() text, and a non-exception value or nullptr gives "0
// Unknown Exception" without braces.
TEST(ExceptionKind, EachErrorIsDescribedByTheFirstRowItBelongsTo) {
    using namespace platform;
    const struct {
        std::exception_ptr error;
        const char* text;
    } cases[] = {
        {Kind_<FunctionNotFoundException>(), "13 FunctionNotFoundException"},
        {Kind_<SpotlightException>(), "17 SpotlightException"},
        {Kind_<ThreadAlreadyRunningException>(), "18 ThreadAlreadyRunningException"},
        {Kind_<IllegalCastException>(), "6 illegalCastException"},
        {Kind_<InvalidParentException>(), "14 InvalidParentException"},
        {Kind_<KeyChainException>(), "15 KeyChainException"},
        {Kind_<KeyNotFoundException>(), "7 KeyNotFoundException"},
        {Kind_<NilObjectException>(), "1 nilObjectException"},
        {Kind_<OLEException>(), "12 OLEException"},
        {Kind_<OutOfBoundsException>(), "2 OutOfBoundsException"},
        {Kind_<OutOfMemoryException>(), "3 OutOfMemoryException"},
        {Kind_<KvScriptAlreadyRunningException>(), "16 KvScriptAlreadyRunningException"},
        {Kind_<RegExException>(), "9 RegExException"},
        {Kind_<RegistryAccessErrorException>(), "10 RegistryAccessErrorException"},
        {Kind_<ShellNotRunningException>(), "11 ShellNotRunningException"},
        {Kind_<SOAPException>(), "16 SOAPException"},
        {Kind_<StackOverflowException>(), "4 StackOverflowException"},
        {Kind_<TypeMismatchException>(), "5 TypeMismatchException"},
        {Kind_<UnsupportedFormatException>(), "8 UnsupportedFormatException"},
        {Kind_<XmlDomException>(), "19 XmlDomException"},
        {Kind_<XmlException>(), "20 XmlException"},
        {Kind_<XmlReaderException>(), "21 XmlReaderException"},
        {Kind_<PatternError>("unbalanced (", 0), "9 RegExException {unbalanced (}"},
        {Raised(
             [] { ErrorReporter::CreateError("NilObjectException", "Graphics Class is void", 0); }),
         "22 NilObjectException {Graphics Class is void}"},
        {Raised([] { ErrorReporter::CreateError("ResourcesMissingException", "", -5); }),
         "22 ResourcesMissingException (-5)"},
        {Kind_<NilObjectException>("no picture", -5), "1 nilObjectException (-5) {no picture}"},
        {Kind_<RuntimeException>("plain"), "0 Unknown Exception {plain}"},
        {std::make_exception_ptr(std::out_of_range("vector::at")),
         "2 OutOfBoundsException {vector::at}"},
        {std::make_exception_ptr(std::bad_alloc()), "3 OutOfMemoryException {std::bad_alloc}"},
        {std::make_exception_ptr(std::bad_cast()), "6 illegalCastException {std::bad_cast}"},
        {std::make_exception_ptr(std::runtime_error("broken controller")),
         "0 Unknown Exception {broken controller}"},
        {std::make_exception_ptr(42), "0 Unknown Exception"},
        {nullptr, "0 Unknown Exception"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReporter::DescribeException(c.error), c.text);
    }
}

// The FAIL line only runs if CreateError returns; the catch checks that the fields keep the values
// passed in.
TEST(ExceptionKind, OwnErrorCarriesItsKindAndTheCallsThatRaisedIt) {
    try {
        ErrorReporter::CreateError("NilObjectException", "Graphics Class is void", 0);
        FAIL() << "CreateError returned";
    } catch (const CustomRuntimeException& e) {
        EXPECT_EQ(e.CustomType, "NilObjectException");
        EXPECT_EQ(e.Message, "Graphics Class is void");
        EXPECT_EQ(e.ErrorNumber, 0);
        const std::vector<std::string> stack = e.Stack();
        // Matches an entry naming the function with its opening parenthesis, so the recorded calls
        // must include CreateError itself.
        const auto names = [](const std::string& entry) {
            return entry.find("ErrorReporter::CreateError(") != std::string::npos;
        };
        EXPECT_TRUE(std::any_of(stack.begin(), stack.end(), names))
            << testing::PrintToString(stack);
    }
}

}  // namespace
}  // namespace diag_test
