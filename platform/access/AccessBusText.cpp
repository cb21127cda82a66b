// Text and EditableText on the accessibility bus: the text of fields, labels, message boxes and
// cell editors, read by characters, words and lines, placed on the screen, selected and edited.
#include <algorithm>

#include "../core/Codepage.h"
#include "AccessBusInterface.h"

namespace platform::access::bus {

namespace {

struct TextHandlers : HandlerBase {
    static int GetCharacterCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(CharacterCount(TextOf(PathNode(path)))));
    }
    static int GetCaretOffset(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(CaretOf(PathNode(path))));
    }
    static int GetText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        return sd_bus_reply_method_return(m, "s", CharacterRange(TextOf(NodeOf(m)), start, end).c_str());
    }
    // The units of GetStringAtOffset (character, word, sentence, line, paragraph) and the
    // boundaries of the older calls (character; word, sentence and line starts and ends).
    static TextUnit UnitOfGranularity(uint32_t granularity)
    {
        static const TextUnit units[] = {TextUnit::Character, TextUnit::Word, TextUnit::Sentence, TextUnit::Line, TextUnit::Line};
        return units[std::min<uint32_t>(granularity, 4)];
    }
    static TextUnit UnitOfBoundary(uint32_t boundary)
    {
        return boundary == 0 ? TextUnit::Character : boundary <= 2 ? TextUnit::Word : boundary <= 4 ? TextUnit::Sentence : TextUnit::Line;
    }
    static int ReplyPiece(sd_bus_message* m, const std::string& text, std::pair<int, int> piece)
    {
        return sd_bus_reply_method_return(m, "sii", CharacterRange(text, piece.first, piece.second).c_str(), int32_t(piece.first),
                                          int32_t(piece.second));
    }
    static int GetStringAtOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        uint32_t granularity = 0;
        sd_bus_message_read(m, "iu", &offset, &granularity);
        const std::string text = TextOf(NodeOf(m));
        return ReplyPiece(m, text, TextPieceAt(text, offset, UnitOfGranularity(granularity)));
    }
    // The piece at an offset, or the one before or after it.
    static int GetTextPiece(sd_bus_message* m, int step)
    {
        int32_t offset = 0;
        uint32_t boundary = 0;
        sd_bus_message_read(m, "iu", &offset, &boundary);
        const std::string text = TextOf(NodeOf(m));
        const TextUnit unit = UnitOfBoundary(boundary);
        std::pair<int, int> piece = TextPieceAt(text, offset, unit);
        if (step < 0)
            piece = piece.first > 0 ? TextPieceAt(text, piece.first - 1, unit) : std::pair(0, 0);
        else if (step > 0)
            piece = piece.second < CharacterCount(text) ? TextPieceAt(text, piece.second, unit) : std::pair(piece.second, piece.second);
        return ReplyPiece(m, text, piece);
    }
    static int GetTextAtOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, 0); }
    static int GetTextBeforeOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, -1); }
    static int GetTextAfterOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, 1); }
    static int GetCharacterAtOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        sd_bus_message_read(m, "i", &offset);
        const std::string piece = CharacterRange(TextOf(NodeOf(m)), offset, offset + 1);
        std::size_t at = 0;
        const std::optional<char32_t> code = piece.empty() ? std::nullopt : NextUtf8(piece, at);
        return sd_bus_reply_method_return(m, "i", int32_t(code.value_or(0)));
    }
    static int AppendAttributes(sd_bus_message* r, const TextAttributes& attributes)
    {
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
        const std::optional<std::pair<int, int>> run = AttributeRunAt(node, offset);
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
        rect = platform::DeviceScale::Screen().Map(rect);
        if (!rect.IsRectEmpty())
            rect.OffsetRect(-Origin(node, coordType).x, -Origin(node, coordType).y);
        return sd_bus_reply_method_return(m, "iiii", int32_t(rect.left), int32_t(rect.top), int32_t(rect.Width()),
                                          int32_t(rect.Height()));
    }
    static int GetCharacterExtents(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iu", &offset, &coordType);
        const Node node = NodeOf(m);
        return ReplyRect(m, CharacterExtentsOf(node, offset), coordType, node);
    }
    static int GetRangeExtents(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iiu", &start, &end, &coordType);
        const Node node = NodeOf(m);
        CRect range;
        for (int offset = std::max(0, int(start)); offset < end && offset < CharacterCount(TextOf(node)); ++offset)
            range.UnionRect(range, CharacterExtentsOf(node, offset));
        return ReplyRect(m, range, coordType, node);
    }
    static int GetOffsetAtPoint(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t x = 0, y = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iiu", &x, &y, &coordType);
        const Node node = NodeOf(m);
        const CPoint origin = Origin(node, coordType);
        return sd_bus_reply_method_return(m, "i", int32_t(OffsetAtPoint(node, LogicalPoint(CPoint(x + origin.x, y + origin.y)))));
    }
    static int GetNSelections(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "i", int32_t(TextSelectionOf(NodeOf(m)) ? 1 : 0));
    }
    static int GetSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        const auto range = TextSelectionOf(NodeOf(m)).value_or(std::pair(0, 0));
        return sd_bus_reply_method_return(m, "ii", int32_t(range.first), int32_t(range.second));
    }
    static int SetCaretOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        sd_bus_message_read(m, "i", &offset);
        return sd_bus_reply_method_return(m, "b", int(SelectText(NodeOf(m), offset, offset)));
    }
    // A field holds one selection at most: the first is added, set and removed.
    static int AddSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        const Node node = NodeOf(m);
        return sd_bus_reply_method_return(m, "b", int(!TextSelectionOf(node) && SelectText(node, start, end)));
    }
    static int SetSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0, start = 0, end = 0;
        sd_bus_message_read(m, "iii", &index, &start, &end);
        return sd_bus_reply_method_return(m, "b", int(index == 0 && SelectText(NodeOf(m), start, end)));
    }
    static int RemoveSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const Node node = NodeOf(m);
        const int caret = CaretOf(node);
        return sd_bus_reply_method_return(m, "b", int(index == 0 && TextSelectionOf(node) && SelectText(node, caret, caret)));
    }

    // EditableText.
    static int SetTextContents(sd_bus_message* m, void*, sd_bus_error*)
    {
        const char* text = "";
        sd_bus_message_read(m, "s", &text);
        return sd_bus_reply_method_return(m, "b", int(SetText(NodeOf(m), text)));
    }
    static int InsertText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t position = 0, length = 0;
        const char* text = "";
        sd_bus_message_read(m, "isi", &position, &text, &length);
        const Node node = NodeOf(m);
        const std::string now = TextOf(node);
        const std::string added = CharacterRange(text, 0, length < 0 ? -1 : length);
        const bool done = SetText(node, CharacterRange(now, 0, position) + added + CharacterRange(now, position, -1));
        return sd_bus_reply_method_return(m, "b", int(done));
    }
    static int DeleteText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        const Node node = NodeOf(m);
        const std::string now = TextOf(node);
        return sd_bus_reply_method_return(m, "b", int(SetText(node, CharacterRange(now, 0, start) + CharacterRange(now, end, -1))));
    }
    static int CopyText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        EditThroughClipboard(NodeOf(m), ClipboardEdit::Copy, start, end);
        return sd_bus_reply_method_return(m, "");
    }
    static int CutText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        return sd_bus_reply_method_return(m, "b", int(EditThroughClipboard(NodeOf(m), ClipboardEdit::Cut, start, end)));
    }
    static int PasteText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t position = 0;
        sd_bus_message_read(m, "i", &position);
        return sd_bus_reply_method_return(m, "b", int(EditThroughClipboard(NodeOf(m), ClipboardEdit::Paste, position, position)));
    }

};

} // namespace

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
