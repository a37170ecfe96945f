"""Small builders for scene objects in file form, shared by the sections."""


def obj(name, components=(), children=(), active=True, layer=None, position=None, scale=None, rotation=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(path):
    return {"ref": path}


class Scene:
    def __init__(self):
        self.tops = []

    def add(self, o):
        self.tops.append(o)
        return o

    def find(self, path):
        """The object at "Top/Child/Grandchild"; raises when a section asks for one not yet built."""
        parts = path.split("/")
        level = self.tops
        found = None
        for part in parts:
            found = next((o for o in level if o["name"] == part), None)
            if found is None:
                raise KeyError(f"no object {path!r} (missing {part!r}); check the section order")
            level = found.setdefault("children", [])
        return found

    def add_child(self, parent_path, o):
        self.find(parent_path).setdefault("children", []).append(o)
        return o
