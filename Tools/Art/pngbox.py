"""Measures the drawn extent of an SVG: renders it with rsvg-convert and finds the opaque box."""
import sys, zlib, struct, subprocess, os, glob
def decode(png):
    pos=8; w=h=0; data=b''
    while pos < len(png):
        ln,=struct.unpack('>I',png[pos:pos+4]); t=png[pos+4:pos+8]; c=png[pos+8:pos+8+ln]; pos+=12+ln
        if t==b'IHDR': w,h,bd,ct=struct.unpack('>IIBB',c[:10]); assert bd==8 and ct==6
        elif t==b'IDAT': data+=c
    raw=zlib.decompress(data); stride=w*4; rows=[]; prev=bytearray(stride); i=0
    for y in range(h):
        f=raw[i]; i+=1; line=bytearray(raw[i:i+stride]); i+=stride
        for x in range(stride):
            a=line[x-4] if x>=4 else 0; b=prev[x]; c=prev[x-4] if x>=4 else 0
            if f==1: line[x]=(line[x]+a)&255
            elif f==2: line[x]=(line[x]+b)&255
            elif f==3: line[x]=(line[x]+((a+b)>>1))&255
            elif f==4:
                p=a+b-c; pa=abs(p-a); pb=abs(p-b); pc=abs(p-c)
                pr=a if pa<=pb and pa<=pc else (b if pb<=pc else c); line[x]=(line[x]+pr)&255
        rows.append(bytes(line)); prev=line
    return w,h,rows
def bbox_svg(svgtext, zoom=1):
    png=subprocess.run(['rsvg-convert','-z',str(zoom)],input=svgtext.encode(),capture_output=True,check=True).stdout
    w,h,rows=decode(png)
    ys=[y for y in range(h) if any(a > 24 for a in rows[y][3::4])]
    if not ys: return 0,0
    xs=[x for x in range(w) if any(rows[y][x*4+3] > 24 for y in ys)]
    return (xs[-1]-xs[0]+1)/zoom, (ys[-1]-ys[0]+1)/zoom
