// Text and EditableText on the accessibility bus: the text of fields, labels, message boxes and
// cell editors, read by characters, words and lines, placed on the screen, selected and edited.
#include <algorithm>

#include "AccessBusInterface.h"

namespace platform::access::bus {

namespace {

struct TextHandlers : HandlerBase {
    static int GetCharacterCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        // The count is taken from NodeText, the same text that offsets in the other calls count
        // in.
        return sd_bus_message_append(reply, "i", int32_t(NodeText(PathNode(path)).Count()));
    }
    static int GetCaretOffset(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(CaretOf(PathNode(path))));
    }
    static int GetText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        // The client's start and end go to Utf8 as sent; any clamping of them lies with NodeText.
        return sd_bus_reply_method_return(m, "s", NodeText(NodeOf(m)).Utf8(start, end).c_str());
    }
    // The units of GetStringAtOffset (character, word, sentence, line, paragraph) and the
    // boundaries of the older calls (character; word, sentence and line starts and ends).
    static TextUnit UnitOfGranularity(uint32_t granularity)
    {
        // Granularities 0 to 3 give character, word, sentence and line. 4 (paragraph) is read as a
        // line, and std::min turns anything above 4 into 4, so granularity 7 takes units[4], a
        // line.
        static const TextUnit units[] = {TextUnit::Character, TextUnit::Word, TextUnit::Sentence, TextUnit::Line, TextUnit::Line};
        return units[std::min<uint32_t>(granularity, 4)];
    }
    static TextUnit UnitOfBoundary(uint32_t boundary)
    {
        // Boundary 0 is a character; 1 and 2 (word start and end) a word; 3 and 4 a sentence; 5
        // and above a line, so boundary 6 gives a line.
        return boundary == 0 ? TextUnit::Character : boundary <= 2 ? TextUnit::Word : boundary <= 4 ? TextUnit::Sentence : TextUnit::Line;
    }
    // A piece and where it lies; an offset outside the text has none, told as an empty text
    // from -1 to -1.
    static int ReplyPiece(sd_bus_message* m, const NodeText& text, std::optional<std::pair<int, int>> piece)
    {
        // With no piece, the reply is an empty string from -1 to -1.
        const auto [start, end] = piece.value_or(std::pair(-1, -1));
        return sd_bus_reply_method_return(m, "sii", piece ? text.Utf8(start, end).c_str() : "", int32_t(start), int32_t(end));
    }
    static int GetStringAtOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        uint32_t granularity = 0;
        sd_bus_message_read(m, "iu", &offset, &granularity);
        const NodeText text(NodeOf(m));
        // One NodeText serves both to find the piece and to cut its text, so the two agree.
        return ReplyPiece(m, text, text.PieceAt(offset, UnitOfGranularity(granularity)));
    }
    // The piece at an offset, or the one before or after it.
    static int GetTextPiece(sd_bus_message* m, int step)
    {
        int32_t offset = 0;
        uint32_t boundary = 0;
        sd_bus_message_read(m, "iu", &offset, &boundary);
        const NodeText text(NodeOf(m));
        const TextUnit unit = UnitOfBoundary(boundary);
        std::optional<std::pair<int, int>> piece = text.PieceAt(offset, unit);
        // Before: the piece holding the character just ahead of this one's start. For a word at
        // [4, 9), the piece at offset 3 is taken. At the text's start the answer is the empty
        // piece (0, 0).
        if (piece && step < 0)
            piece = piece->first > 0 ? text.PieceAt(piece->first - 1, unit) : std::pair(0, 0);
        else if (piece && step > 0)
            piece = piece->second < text.Count() ? text.PieceAt(piece->second, unit) : std::pair(piece->second, piece->second);
        return ReplyPiece(m, text, piece);
    }
    static int GetTextAtOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, 0); }
    static int GetTextBeforeOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, -1); }
    static int GetTextAfterOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, 1); }
    static int GetCharacterAtOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        sd_bus_message_read(m, "i", &offset);
        // An offset with no character there answers 0.
        return sd_bus_reply_method_return(m, "i", int32_t(NodeText(NodeOf(m)).CharacterAt(offset).value_or(0)));
    }
    static int AppendAttributes(sd_bus_message* r, const TextAttributes& attributes)
    {
        // Each name and value becomes one {ss} entry. After a failed append the rest are skipped,
        // and the error is returned without closing the container.
        int e = sd_bus_message_open_container(r, 'a', "{ss}");
        for (const auto& [name, value] : attributes)
            if (e >= 0)
                e = sd_bus_message_append(r, "{ss}", name.c_str(), value.c_str());
        return e >= 0 ? sd_bus_message_close_container(r) : e;
    }
    // The run of attributes around an offset: a client builds what it reads from the runs, so a
    // run always holds the offset asked about. A text here is one run, in the control's own font
    // and colours, which the default attributes tell.
    static int ReplyRun(sd_bus_message* m, int32_t offset, bool withDefaults)
    {
        const Node node = NodeOf(m);
        // The run is the one holding the offset; an offset with no run is told from -1 to -1, with
        // no attributes.
        const std::optional<std::pair<int, int>> run = AttributeRunAt(node, offset);
        // Attributes are sent only where defaults are asked for and a run exists; GetAttributes
        // never asks for them, so it tells only where the run lies.
        const TextAttributes attributes = withDefaults && run ? DefaultTextAttributesOf(node) : TextAttributes();
        return Reply(m, [&](sd_bus_message* r) {
            int e = AppendAttributes(r, attributes);
            if (e >= 0)
                e = sd_bus_message_append(r, "ii", int32_t(run ? run->first : -1), int32_t(run ? run->second : -1));
            return e;
        });
    }
    static int GetAttributes(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        sd_bus_message_read(m, "i", &offset);
        return ReplyRun(m, offset, false);
    }
    static int GetAttributeRun(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        int withDefaults = 0;
        sd_bus_message_read(m, "ib", &offset, &withDefaults);
        return ReplyRun(m, offset, withDefaults != 0);
    }
    static int GetDefaultAttributes(sd_bus_message* m, void*, sd_bus_error*)
    {
        const TextAttributes attributes = DefaultTextAttributesOf(NodeOf(m));
        return Reply(m, [&](sd_bus_message* r) { return AppendAttributes(r, attributes); });
    }
    // No character carries an attribute of its own.
    static int GetAttributeValue(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", ""); }
    static int ReplyRect(sd_bus_message* m, CRect rect, uint32_t coordType, const Node& node)
    {
        // The model's rectangle is first mapped to device pixels, then shifted to the origin of
        // the coordinate type. With kWindow, a character at device (300, 200) in a window whose
        // top-left is (100, 50) is told at (200, 150). An empty rectangle is left where it is.
        rect = platform::DeviceScale::Screen().Map(rect);
        if (!rect.IsRectEmpty())
            rect.OffsetRect(-Origin(node, coordType).x, -Origin(node, coordType).y);
        return sd_bus_reply_method_return(m, "iiii", int32_t(rect.left), int32_t(rect.top), int32_t(rect.Width()),
                                          int32_t(rect.Height()));
    }
    static int GetCharacterExtents(sd_bus_message* m, void*, sd_bus_error* error)
    {
        int32_t offset = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iu", &offset, &coordType);
        if (!KnownCoordType(coordType))
            return RefuseCoordType(error);
        const Node node = NodeOf(m);
        // One character is [offset, offset + 1); the end is summed in 64 bits, so an offset of
        // INT32_MAX does not overflow.
        return ReplyRect(m, RangeExtentsOf(node, offset, int64_t(offset) + 1), coordType, node);
    }
    // The range is measured at once, not character by character.
    static int GetRangeExtents(sd_bus_message* m, void*, sd_bus_error* error)
    {
        int32_t start = 0, end = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iiu", &start, &end, &coordType);
        if (!KnownCoordType(coordType))
            return RefuseCoordType(error);
        const Node node = NodeOf(m);
        // The client's start and end are passed on unchecked; RangeExtentsOf receives them as
        // sent.
        return ReplyRect(m, RangeExtentsOf(node, start, end), coordType, node);
    }
    static int GetOffsetAtPoint(sd_bus_message* m, void*, sd_bus_error* error)
    {
        int32_t x = 0, y = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iiu", &x, &y, &coordType);
        if (!KnownCoordType(coordType))
            return RefuseCoordType(error);
        const Node node = NodeOf(m);
        // The client's point is turned into screen device pixels, then into the model's logical
        // pixels. A point beyond any screen's coordinates answers -1.
        const std::optional<CPoint> point = DevicePoint(node, x, y, coordType);
        return sd_bus_reply_method_return(m, "i", int32_t(point ? OffsetAtPoint(node, LogicalPoint(*point)) : -1));
    }
    static int GetNSelections(sd_bus_message* m, void*, sd_bus_error*)
    {
        // A field has no more than one selection, so the count is 0 or 1.
        return sd_bus_reply_method_return(m, "i", int32_t(TextSelectionOf(NodeOf(m)) ? 1 : 0));
    }
    // A field holds one selection at most: the first is asked for, added, set and removed.
    static int GetSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        // Any index but 0, or a field with no selection, answers (0, 0).
        const auto range = index == 0 ? TextSelectionOf(NodeOf(m)).value_or(std::pair(0, 0)) : std::pair(0, 0);
        return sd_bus_reply_method_return(m, "ii", int32_t(range.first), int32_t(range.second));
    }
    // Selects [start, end) where that lies in the text.
    static bool SelectWithin(const Node& node, int32_t start, int32_t end)
    {
        // The range must satisfy 0 <= start <= end <= Count. A text of 5 characters accepts (5, 5)
        // and refuses (3, 6) and (4, 2); a refused range leaves the selection as it was.
        return RangeWithin(start, end, NodeText(node).Count()) && SelectText(node, start, end);
    }
    static int SetCaretOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        sd_bus_message_read(m, "i", &offset);
        // The caret is placed as an empty selection at the offset, under the same range check.
        return sd_bus_reply_method_return(m, "b", int(SelectWithin(NodeOf(m), offset, offset)));
    }
    static int AddSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        const Node node = NodeOf(m);
        // A selection is added only where none exists yet; a second one answers false.
        return sd_bus_reply_method_return(m, "b", int(!TextSelectionOf(node) && SelectWithin(node, start, end)));
    }
    static int SetSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0, start = 0, end = 0;
        sd_bus_message_read(m, "iii", &index, &start, &end);
        // Only selection 0 can be set.
        return sd_bus_reply_method_return(m, "b", int(index == 0 && SelectWithin(NodeOf(m), start, end)));
    }
    static int RemoveSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const Node node = NodeOf(m);
        const int caret = CaretOf(node);
        // The selection is removed by collapsing it to the caret; a field with no selection
        // answers false.
        return sd_bus_reply_method_return(m, "b", int(index == 0 && TextSelectionOf(node) && SelectText(node, caret, caret)));
    }

    // EditableText. An edit whose numbers leave the text changes nothing and answers false.
    static int SetTextContents(sd_bus_message* m, void*, sd_bus_error*)
    {
        const char* text = "";
        sd_bus_message_read(m, "s", &text);
        // The whole text is replaced, and SetText's result is the reply.
        return sd_bus_reply_method_return(m, "b", int(SetText(NodeOf(m), text)));
    }
    // `length` counts the characters of `text` to insert, -1 all of them.
    static int InsertText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t position = 0, length = 0;
        const char* text = "";
        sd_bus_message_read(m, "isi", &position, &text, &length);
        const Node node = NodeOf(m);
        // The position must lie in 0..Count, and the length in -1..the character count of `text`.
        // With "abc", length 2 inserts "ab", -1 inserts all three, and 4 is refused.
        const bool valid = Within(position, 0, NodeText(node).Count()) && Within(length, -1, CharacterCount(text));
        // An insertion is a replacement of the empty range at `position`.
        const bool done = valid && ReplaceText(node, position, position, length < 0 ? text : CharacterRange(text, 0, length));
        return sd_bus_reply_method_return(m, "b", int(done));
    }
    static int DeleteText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        const Node node = NodeOf(m);
        // A deletion replaces the checked range with an empty text.
        const bool done = RangeWithin(start, end, NodeText(node).Count()) && ReplaceText(node, start, end, {});
        return sd_bus_reply_method_return(m, "b", int(done));
    }
    static bool ClipboardWithin(const Node& node, ClipboardEdit edit, int32_t start, int32_t end)
    {
        // Copy, cut and paste share the same range check before the clipboard is touched.
        return RangeWithin(start, end, NodeText(node).Count()) && EditThroughClipboard(node, edit, start, end);
    }
    static int CopyText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        // CopyText has no out argument, so whether the copy happened is not told.
        ClipboardWithin(NodeOf(m), ClipboardEdit::Copy, start, end);
        return sd_bus_reply_method_return(m, "");
    }
    static int CutText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        return sd_bus_reply_method_return(m, "b", int(ClipboardWithin(NodeOf(m), ClipboardEdit::Cut, start, end)));
    }
    static int PasteText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t position = 0;
        sd_bus_message_read(m, "i", &position);
        // A paste goes to the empty range at `position`, which must lie in 0..Count.
        return sd_bus_reply_method_return(m, "b", int(ClipboardWithin(NodeOf(m), ClipboardEdit::Paste, position, position)));
    }
};

} // namespace

// GetDefaultAttributeSet shares its handler with GetDefaultAttributes, so the two answer alike.
const sd_bus_vtable kText[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", TextHandlers::GetCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", TextHandlers::GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", TextHandlers::GetStringAtOffset, 0),
    SD_BUS_METHOD("GetText", "ii", "s", TextHandlers::GetText, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", TextHandlers::SetCaretOffset, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", TextHandlers::GetTextBeforeOffset, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", TextHandlers::GetTextAtOffset, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", TextHandlers::GetTextAfterOffset, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", TextHandlers::GetCharacterAtOffset, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", TextHandlers::GetAttributeValue, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", TextHandlers::GetAttributes, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", TextHandlers::GetDefaultAttributes, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", TextHandlers::GetCharacterExtents, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", TextHandlers::GetOffsetAtPoint, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", TextHandlers::GetNSelections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", TextHandlers::GetSelection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", TextHandlers::AddSelection, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", TextHandlers::RemoveSelection, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", TextHandlers::SetSelection, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", TextHandlers::GetRangeExtents, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", TextHandlers::GetAttributeRun, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", TextHandlers::GetDefaultAttributes, 0),
    SD_BUS_VTABLE_END};

// Every edit answers a boolean except CopyText, whose reply is empty.
const sd_bus_vtable kEditableText[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SetTextContents", "s", "b", TextHandlers::SetTextContents, 0),
    SD_BUS_METHOD("InsertText", "isi", "b", TextHandlers::InsertText, 0),
    SD_BUS_METHOD("CopyText", "ii", "", TextHandlers::CopyText, 0),
    SD_BUS_METHOD("CutText", "ii", "b", TextHandlers::CutText, 0),
    SD_BUS_METHOD("DeleteText", "ii", "b", TextHandlers::DeleteText, 0),
    SD_BUS_METHOD("PasteText", "i", "b", TextHandlers::PasteText, 0),
    SD_BUS_VTABLE_END};

} // namespace platform::access::bus
