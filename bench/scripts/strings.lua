-- String building: 10^5 number texts appended to one table and joined with commas.
local function build(n)
    local parts = {}
    for i = 0, n - 1 do
        parts[#parts + 1] = "item" .. i
    end
    return #table.concat(parts, ",")
end
print(build(100000))
