-- Text growth: 20,000 appends of a 1 KB text (Lua's texts are immutable: its growing
-- text is a buffer table, joined once).
local function grow(n)
    local piece = string.rep("x", 1024)
    local parts = {}
    for i = 1, n do
        parts[#parts + 1] = piece
    end
    return #table.concat(parts)
end
print(grow(20000))
