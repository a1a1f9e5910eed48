-- The guide's pages in the program's own help: links between the Markdown
-- pages lead to their HTML pages, pictures sit beside the pages.
function Link(link)
  link.target = link.target:gsub("^([%w-]+)%.md", "guide-%1.htm")
  return link
end

function Image(image)
  image.src = image.src:gsub("^.*/", "")
  return image
end
